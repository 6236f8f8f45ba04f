// The supporting text of angle-modulation shown by the F3 dialog, and the id of the dialog's edit control
// that shows it. Two paragraphs, each followed by an empty line; both builds show the same text.
#include "controller.h"
#include "translation.h"

const int supportingTextEditId = 1000;

// One message per paragraph, with the empty line after it (line breaks as \n, which the dialog shows as
// CR LF); shown one after the other.
const char* const supportingText[] = {
    trNoop("The aim of this program is to give insight into the relation between a "
           "frequency-modulated carrier and the signal that modulates it. The carrier keeps "
           "its sine-wave shape and amplitude; what the modulation changes is how fast it "
           "oscillates. Its frequency rises and falls with the modulating signal, and "
           "because phase is frequency added up over time, its phase tracks the integral of "
           "the signal.\n"
           "\n"),
    trNoop("An analog modulating signal has an instantaneous amplitude set by the intensity "
           "of its source, for example a microphone picking up voice or music. It consists "
           "of one or more sinusoids, and it moves one parameter of the carrier (amplitude, "
           "frequency or phase) up and down symmetrically about the value it has without "
           "modulation. In this program the modulating signal is a sine wave that varies "
           "the frequency of the carrier: the more positive the signal, the higher the "
           "carrier frequency, and the more negative the signal, the lower the carrier "
           "frequency. The deviation is greatest at the positive and negative peaks of the "
           "signal, where the arrow stands furthest right or left of Fc. Where the signal "
           "crosses zero, the carrier is at its unmodulated frequency.\n"
           "\n"),
};
const int supportingTextParagraphs = sizeof supportingText / sizeof supportingText[0];
