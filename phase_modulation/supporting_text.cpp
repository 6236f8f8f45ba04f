// The supporting text of phase-modulation shown by the F2 dialog, and the id of the dialog's edit control
// that shows it. Ø stands for the phase symbol, ß for the Greek beta, as the text has always shown them.
#include "controller.h"
#include "translation.h"

// Supplies the data that handleKey passes to showSupportingText on F2. Both definitions need the
// extern declarations in controller.h: a namespace-scope const is otherwise local to its
// translation unit, and the controller would not link.
const int supportingTextEditId = 1000;

// One message per paragraph, with the empty line after it (line breaks as \n, which the dialog shows as
// CR LF); shown one after the other.
const char* const supportingText[] = {
    trNoop("This program is labelled phase modulation, but it could just as well be called "
           "frequency modulation: both are forms of angle modulation, and a carrier "
           "modulated by a single tone looks the same in either case.\n"
           "\n"),
    trNoop("An unmodulated carrier wave can be written as\n"
           "    e = A cos(wt + Ø)\n"
           "\n"),
    trNoop("where\n"
           "    e = instantaneous voltage\n"
           "    A = peak voltage\n"
           "    w = frequency in radians per second\n"
           "    t = time in seconds\n"
           "    phi = arbitrary starting phase\n"
           "\n"),
    trNoop("Angle modulation, whether FM or PM, changes the argument of the cosine, the "
           "part in brackets: it shifts the phase of the carrier relative to the "
           "unmodulated carrier, now ahead of it, now behind it.\n"
           "\n"),
    trNoop("The modulation index, beta (ß), is defined as beta = Fpk/Fmod for FM and as "
           "beta = Ppk (in radians) for PM, where\n"
           "    Fpk = peak frequency deviation\n"
           "    Fmod = modulating frequency\n"
           "    Ppk = peak phase deviation\n"
           "\n"),
    trNoop("For a given beta, both definitions give the same peak phase deviation: a "
           "frequency deviation of Fpk that swings at the rate Fmod moves the phase by at "
           "most Fpk/Fmod radians. The phase deviation in turn sets the number of "
           "significant sidebands and their amplitudes relative to one another.\n"
           "\n"),
    trNoop("What counts as significant depends on the system. For voice quality a sideband "
           "counts if it ever reaches 10 % of the unmodulated carrier; for high fidelity if "
           "it ever reaches 1 %. On the display these levels lie 20 dB and 40 dB below the top line."),
};
const int supportingTextParagraphs = sizeof supportingText / sizeof supportingText[0];
