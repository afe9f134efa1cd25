#include "core/probes.h"
namespace zv {
void level_probes(Probes&) {}
}  // namespace zv
