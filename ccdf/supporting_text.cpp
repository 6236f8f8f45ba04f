// The supporting text of ccdf shown by the F2 dialog, and the id of the dialog's edit control that shows
// it. The edit control does all wrapping, so only paragraphs are broken.
#include "controller.h"
#include "translation.h"

const int supportingTextEditId = 1001;

// One message per paragraph, with the empty line after it (line breaks as \n, which the dialog shows as
// CR LF); shown one after the other.
const char* const supportingText[] = {
    trNoop("The complementary cumulative distribution function (CCDF) is an everyday tool "
           "for designers of third-generation (3G) components, above all of output power "
           "amplifiers. It matters for handsets as much as for base stations, because 3G "
           "handsets will transmit several channels at once, and a signal made of several "
           "channels has higher peaks, compared with its average power, than a single channel.\n"
           "\n"),
    trNoop("The CCDF curve gives the peak-to-average power statistics of a signal: how "
           "often the power climbs how far above its average. Knowing this, a designer can "
           "give an amplifier just enough headroom to keep the distortion of the peaks, and "
           "with it the interference spilled into adjacent channels, at an acceptable "
           "level, but no more. An amplifier that is not oversized wastes less energy, "
           "which saves battery and lengthens the time a handset can transmit.\n"
           "\n"),
    trNoop("This program shows the idea. When the average power is known, the CCDF gives "
           "the percentage of time that the power is at or above a given level above that "
           "average. The program shows a noise-like power trace, its average level and an "
           "initial peak criterion 3 dB above the average. The percentage of time that the "
           "trace is at or above the criterion is marked as a point on the CCDF graph. Each "
           "time you change the criterion, a further point is added, so that step by step "
           "the points trace out the CCDF curve."),
};
const int supportingTextParagraphs = sizeof supportingText / sizeof supportingText[0];
