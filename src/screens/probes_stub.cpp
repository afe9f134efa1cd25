#include "core/probes.h"
namespace zv {
void screens_probes(Probes&) {}
}  // namespace zv
