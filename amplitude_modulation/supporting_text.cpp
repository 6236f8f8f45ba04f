// The supporting text of amplitude-modulation shown by the F2 dialog, and the id of the dialog's edit
// control that shows it. Both builds show the same text.
#include "controller.h"
#include "translation.h"

const int supportingTextEditId = 1000;

// One message per paragraph, with the empty line after it (line breaks as \n, which the dialog shows as
// CR LF); shown one after the other.
const char* const supportingText[] = {
    trNoop("In amplitude modulation (AM) the amplitude of a radio frequency (RF) carrier is "
           "varied in proportion to the instantaneous amplitude of the baseband signal, "
           "such as voice or music.\n"
           "\n"),
    trNoop("The kind of AM shown here is double-sideband large-carrier AM (DSB-LC). Its "
           "envelope, the curve that joins the peaks of the modulated carrier, has the same "
           "shape as the modulating signal.\n"
           "\n"),
    // The percent sign of 100% AM is text, not a directive.
    // xgettext:no-c-format
    trNoop("The modulation index m is the ratio of the peak amplitude deviation to the "
           "amplitude of the unmodulated carrier. Up to m = 1 (100% AM) the envelope is an "
           "undistorted copy of the modulating signal.\n"
           "\n"),
    trNoop("In this program, the carrier is drawn as a fixed vector pointing up. It is as "
           "if you were rotating with the carrier, or watching it under a strobe light that "
           "flashes once for every 360° turn of the carrier: it then seems to stand still.\n"
           "\n"),
    trNoop("The upper sideband turns a little faster than the carrier and the lower "
           "sideband a little slower, so the two sideband vectors appear to rotate in "
           "opposite directions. An AM display in which the carrier vector rotates too "
           "shows the same signal, with the sidebands carried around by it.\n"
           "\n"),
    trNoop("An AM signal can be written as\n"
           "\n"
           "\te(t) = [A + m*f(t)]*cos(wt)\n"
           "\n"
           "where\n"
           "\n"
           "\te(t) = the instantaneous voltage of the modulated carrier\n"
           "\tA = the peak voltage of the unmodulated carrier\n"
           "\tm = the peak amplitude deviation (the modulation index when A = 1)\n"
           "\tf(t) = the modulating signal, scaled to a peak value of 1\n"
           "\tw = the carrier frequency in radians per second\n"
           "\tt = time in seconds\n"
           "\n"),
    trNoop("The term in square brackets is the envelope. It must never fall below zero:\n"
           "\n"
           "\tA + m*f(t) >= 0\n"
           "\n"),
    trNoop("If it does, the envelope stops representing the modulating signal, and a simple "
           "envelope detector (a diode and a filter) can no longer recover it.\n"
           "\n"),
    trNoop("For example, take A = 1 and a single tone as the modulating signal, f(t) = "
           "cos(Wm*t), where Wm is the modulating frequency. Using the identity "
           "cos(a)*cos(b) = [cos(a + b) + cos(a - b)]/2,\n"
           "\n"
           "\te(t) = cos(wt) + m*cos(Wm*t)*cos(wt)\n"
           "\t\t= cos(wt) + (m/2)*[cos((w + Wm)t) + cos((w - Wm)t)]\n"
           "\n"),
    trNoop("The first term is the carrier. The other two are the upper sideband at w + Wm "
           "and the lower sideband at w - Wm, each with amplitude m/2. Each cosine can also "
           "be written with exponentials:\n"
           "\n"
           "\tcos(wt) = [e^(jwt) + e^(-jwt)]/2\n"
           "\tcos(Wm*t) = [e^(jWm*t) + e^(-jWm*t)]/2\n"
           "\n"),
    trNoop("so the modulated carrier is the real part of a product:\n"
           "\n"
           "\tE(t) = Re{e^(jwt)*[1 + (m/2)*e^(jWm*t) + (m/2)*e^(-jWm*t)]}\n"
           "\n"),
    trNoop("The sum in square brackets is what this program animates: the carrier as a "
           "fixed vector of amplitude 1, with the upper and lower sidebands as vectors of "
           "amplitude m/2 each, turning in opposite directions at Wm. Their sideways parts "
           "always cancel, so their sum lies along the carrier and its length, 1 + "
           "m*cos(Wm*t), follows the envelope.\n"
           "\n"),
    // The percent sign of 200% AM is text, not a directive.
    // xgettext:no-c-format
    trNoop("The program lets m go up to 2 (200% AM). Beyond m = 1, A + m*f(t) falls below "
           "zero for part of each cycle, the envelope no longer represents the modulating "
           "signal, and a diode detector would distort the sound.\n"
           "\n"),
    trNoop("Finally, amplitude-only modulation allows no phase shift against the "
           "unmodulated carrier, so the resultant of the sidebands must always point along "
           "the carrier.\n"
           "\n"),
    trNoop("That can only happen if the two sidebands are exactly equal in amplitude and "
           "keep the phase relation shown, so that their resultant has no component in "
           "quadrature with the carrier."),
};
const int supportingTextParagraphs = sizeof supportingText / sizeof supportingText[0];
