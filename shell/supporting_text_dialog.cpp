// The supporting-text dialog: the dialog procedure shared by every program and the call that opens
// template 101 of the program. The text and the edit control's id are the program's own.
#include "shell.h"

INT_PTR CALLBACK supportingTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowTextA(GetDlgItem(dialog, supportingTextEditId), supportingText);
            SetFocus(GetDlgItem(dialog, IDOK));
            // FALSE: the focus has been set here.
            return FALSE;
        case WM_COMMAND:
            // Only OK closes the dialog; IDCANCEL (Escape, the close button) is ignored.
            if (LOWORD(wParam) == IDOK) {
                EndDialog(dialog, IDOK);
            }
            return FALSE;
        default:
            return FALSE;
    }
}

void showSupportingText(HWND owner) {
    // Blocks until the dialog is closed; if it cannot be created the call returns at once.
    DialogBoxParamA(programInstance, MAKEINTRESOURCE(101), owner, supportingTextProc, 0);
}
