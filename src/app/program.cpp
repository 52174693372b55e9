#include "app/program.h"

namespace selk {

Program& program() {
    static Program state;
    return state;
}

}  // namespace selk
