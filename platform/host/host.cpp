/*
 * Keeps one host pointer and one dump provider for the process; the built-in VirtualHost serves
 * current() while nothing is installed.
 */
#include "platform/host/host.h"

#include "platform/host/virtual_host.h"

namespace host {
namespace {
VirtualHost fallback;
Host* installed = nullptr;
DumpProvider dumper = nullptr;
}  // namespace

void SetDumpProvider(DumpProvider provider) { dumper = provider; }
DumpProvider dumpProvider() { return dumper; }

Host& current() { return installed ? *installed : fallback; }
void Install(Host* host) { installed = host; }

}  // namespace host
