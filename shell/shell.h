// What every program shares: the client size, the text metrics, the pens and fonts, the window class
// and window, the main loops, the screen-text helpers and the supporting-text dialog. Plain procedural
// code over program-wide variables, written against win32.h only, so it builds for both platforms. It
// refers to nothing of any program.
#pragma once

#include <cstddef>  // NULL, which <windows.h> also provides

#include "text_groups.h"
#include "translation.h"
#include "win32.h"

// ---- Program-wide state ------------------------------------------------------------------------------

extern HINSTANCE programInstance;      // the instance given to WinMain
extern int clientWidth, clientHeight;  // from the last WM_SIZE; 0 before the first
extern int lineHeight, charWidth;  // tmHeight + tmExternalLeading, tmAveCharWidth of the font measured last
extern HFONT titleFont, headingFont, smallFont;

// All solid; a program creates only the ones in its own list (the others stay NULL).
extern HPEN blackPen, redPen, bluePen, greenPen, olivePen, magentaPen, whitePen, thickRedPen, thinGreenPen;

enum PenName { BLACK, RED, BLUE, GREEN, OLIVE, MAGENTA, WHITE, THICK_RED, THIN_GREEN };

// ---- Window creation and destruction -----------------------------------------------------------------

// Creates the listed pens in the given order (WM_CREATE).
void createPens(const PenName* order, int count);
// Deletes the listed pens in the given order (WM_DESTROY).
void deletePens(const PenName* order, int count);

// Heights of one font for screen widths above 1000, from 701 to 1000, and 700 or less.
struct FontHeights {
    int wide, middle, narrow;
};
int fontHeightForScreen(const FontHeights& heights, int screenWidth);
// Reads SM_CXFULLSCREEN once and creates titleFont, headingFont and smallFont ("Arial Bold").
void createFonts(const FontHeights& title, const FontHeights& heading, const FontHeights& smallText);
void deleteFonts();

// Stores the client size from a WM_SIZE lParam.
void storeClientSize(LPARAM lParam);

// Fills and registers the window class (CS_HREDRAW | CS_VREDRAW, white background) and creates the
// 1000 x 700 WS_OVERLAPPEDWINDOW window at (0, 0) whose class name and title are both `title`.
HWND createProgramWindow(HINSTANCE instance, const char* title, WNDPROC windowProc);

// ---- Main loops --------------------------------------------------------------------------------------

// The one timer of the animated programs.
const UINT_PTR animationTimer = 1;
// SetTimer(window, animationTimer, 50 ms); while refused, the "Too many clocks or timers!" retry box.
// Returns FALSE when the user chose Cancel.
BOOL startAnimationTimer(HWND window, const char* title);
// GetMessageA / TranslateMessage / DispatchMessageA until WM_QUIT; returns its wParam.
int runBlockingLoop();

// The amplitude-modulation loop: messages always first; while `running` is nonzero, calls `step` at
// most once per 3 ms of the performance counter, start to start, never catching up. It waits for the
// next message or the next due step instead of spinning. Returns WM_QUIT's wParam, or -1 when there is
// no performance counter.
int runSweepLoop(HWND window, const int& running, void (*step)(HWND));
// Counts the next step's 3 ms from now, as when a step had just been made (a sweep that starts again
// makes its first step one interval later).
void resetStepClock();

// ---- Screen text -------------------------------------------------------------------------------------

// Every program's key legend is red.
const COLORREF legendColour = 0x0000FF;

// Selects the font and measures it into lineHeight and charWidth.
void measureFont(HDC hdc, HFONT font);
// Formats `format` with wsprintfA (so "%%" shows one percent sign) and writes it with TextOutA.
void drawTextLine(HDC hdc, int x, int y, const char* format);
// The two lines of the maker notice, right-aligned at the given x (alignment and colour set here:
// TA_RIGHT | TA_TOP, black), in a group read last.
void drawMakerNotice(HDC hdc, int firstLineRight, int secondLineRight);

// ---- Supporting text ---------------------------------------------------------------------------------

// Opens template 101 of the program with DialogBoxParamA, the window as owner, supportingTextProc as
// dialog procedure and 0 as initialisation value, to show the text in the edit control `editId`;
// returns when the dialog closes. The text is its paragraphs (marked with trNoop, each with the line
// breaks after it, as \n) translated one by one and put one after the other, each \n as CR LF.
void showSupportingText(HWND owner, const char* const* paragraphs, int paragraphCount, int editId);
// WM_INITDIALOG puts the text into the edit control and gives OK the focus; OK ends the dialog; everything
// else, IDCANCEL included, is ignored. The result is always FALSE.
INT_PTR CALLBACK supportingTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
