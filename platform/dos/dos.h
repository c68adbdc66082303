// The DOS file services of the platform, in one include.
#pragma once

#include "platform/dos/directories.h"
#include "platform/dos/errors.h"
#include "platform/dos/exec.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "platform/dos/handles.h"
#include "platform/dos/paths.h"
#include "platform/dos/text_file.h"
