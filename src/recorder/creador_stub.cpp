// Placeholder recorder screen until the recorder is built.
#include "recorder/creador.h"

namespace zv {

rt::ScreenDef Creador_screen() { return {.name = "Creador"}; }

}  // namespace zv
