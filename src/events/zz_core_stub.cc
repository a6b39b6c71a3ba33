// TEMPORARY
#include "mmi_link.h"
extern "C" {
// Defines a UICallback that does nothing and three zero-initialised state variables.
void UICallback(int, const char*) {}
int cap_hardware_picinfo[8];
int main_state;
int pre_main_state;
}
