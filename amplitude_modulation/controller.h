// The program's state and its handlers: the paint, the five keys and the sweep step that the idle loop
// calls. They draw straight onto the window and never touch the message loop.
#pragma once

#include "win32.h"

// The text the F2 dialog shows, and the edit control of template 101 that shows it (supporting_text.cpp).
extern const char* const supportingText[];  // its paragraphs, marked for translation
extern const int supportingTextParagraphs;
extern const int supportingTextEditId;

// The time scale shared by the vectors and the traces: one carrier cycle lasts this many time units.
const int carrierPeriod = 300;
// The phases, in radians per carrier period, with pi taken as 3.14159: the carrier's two pi, the
// sidebands' 1.05 and 0.95 times it (the traces), and the modulating signal's one twentieth of it (the
// turning vectors), so that a modulation cycle lasts 20 carrier cycles.
const double carrierRadiansPerPeriod = 6.28318;
const double upperSidebandRadiansPerPeriod = 6.597339;
const double lowerSidebandRadiansPerPeriod = 5.969021;
const double modulatingRadiansPerPeriod = 0.314159;
// Time units per sweep step.
const int timeIncrement = 3;
// The sweep ends once sweepTime passes this (9000 or 15000, set by the build).
extern const int sweepLimit;

extern int sweepTime;             // time index of the sweep, a multiple of 3; 0 only before the first step
extern int vectorPhase;           // phase counter of the sideband vectors, in time units
extern int traceDrawing;          // 0: drawTimeTraces only remembers the points; 1: it draws the segments
extern double sidebandAmplitude;  // each sideband relative to the carrier: half the modulation index
extern int running;               // 1 while the idle loop steps the sweep

// The end points of the four traces at the last remembered time.
struct TracePoints {
    POINT carrier, upperSideband, lowerSideband, modulatedCarrier;
};
extern TracePoints previousPoints;

void paintWindow(HWND window);
// VK_RETURN, VK_UP, VK_DOWN, VK_F1 and VK_F2; every other key changes nothing.
void handleKey(HWND window, WPARAM key);
// One step of the sweep: turns the sideband vectors by one increment and extends each trace by one
// segment; clears `running` once the time index passes sweepLimit.
void sweepStep(HWND window);
