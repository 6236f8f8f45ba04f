// The supporting-text dialog: the call that opens template 101 of the program and the dialog procedure
// every program shares. The text and the edit control's id are the program's, handed over with the call.
#include <string>

#include "shell.h"

// The dialog being opened: the procedure reads them at WM_INITDIALOG, since the initialisation value
// stays 0.
static std::string dialogText;
static int dialogEditId = 0;

void showSupportingText(HWND owner, const char* const* paragraphs, int paragraphCount, int editId) {
    dialogText.clear();
    // The edit control breaks lines at CR LF; messages keep gettext's plain line feeds.
    for (int i = 0; i < paragraphCount; ++i) {
        for (const char* c = tr(paragraphs[i]); *c != '\0'; ++c) {
            if (*c == '\n') {
                dialogText += '\r';
            }
            dialogText += *c;
        }
    }
    dialogEditId = editId;
    // Blocks until the dialog is closed; if it cannot be created the call returns at once.
    DialogBoxParamA(programInstance, MAKEINTRESOURCE(101), owner, supportingTextProc, 0);
}

// The caption and the OK button's label are the resource script's English (scripts/update-po.sh takes
// them from there into the template); they are shown in the current language.
static void translateTemplateWords(HWND dialog) {
    char caption[256];
    GetWindowTextA(dialog, caption, sizeof caption);
    SetWindowTextA(dialog, tr(caption));
    const HWND ok = GetDlgItem(dialog, IDOK);
    char label[64];
    GetWindowTextA(ok, label, sizeof label);
    SetWindowTextA(ok, trContext("button", label));
}

INT_PTR CALLBACK supportingTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            translateTemplateWords(dialog);
            SetWindowTextA(GetDlgItem(dialog, dialogEditId), dialogText.c_str());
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
