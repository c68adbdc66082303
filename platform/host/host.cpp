#include "platform/host/host.h"

#include "platform/host/virtual_host.h"

namespace host {
namespace {
VirtualHost fallback;
Host* installed = nullptr;
}  // namespace

Host& current() { return installed ? *installed : fallback; }
void Install(Host* host) { installed = host; }

}  // namespace host
