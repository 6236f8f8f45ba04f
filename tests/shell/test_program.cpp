// The two definitions every program gives the shell (its supporting text and the edit control's id),
// so that the shell's tests link as a program would.
#include "shell.h"

extern const char supportingText[] = "A short supporting text for the shell's tests.\r\n";
extern const int supportingTextEditId = 1000;
