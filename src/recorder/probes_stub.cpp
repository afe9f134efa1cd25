#include "core/probes.h"
namespace zv {
void recorder_probes(Probes&) {}
}  // namespace zv
