// The supporting text of phase-modulation shown by the F2 dialog, and the id of the dialog's edit control
// that shows it. UTF-8: \xC3\x98 (Ø) stands for the phase symbol, \xC3\x9F (ß) for the Greek beta.
#include "controller.h"

const int supportingTextEditId = 1000;

const char supportingText[] =
    "This program is labelled phase modulation, but it could just as well be called frequency "
    "modulation: both are forms of angle modulation, and a carrier modulated by a single tone "
    "looks the same in either case.\r\n"
    "\r\n"
    "An unmodulated carrier wave can be written as\r\n"
    "    e = A cos(wt + \xC3\x98)\r\n"
    "\r\n"
    "where\r\n"
    "    e = instantaneous voltage\r\n"
    "    A = peak voltage\r\n"
    "    w = frequency in radians per second\r\n"
    "    t = time in seconds\r\n"
    "    phi = arbitrary starting phase\r\n"
    "\r\n"
    "Angle modulation, whether FM or PM, changes the argument of the cosine, the part in "
    "brackets: it shifts the phase of the carrier relative to the unmodulated carrier, now ahead "
    "of it, now behind it.\r\n"
    "\r\n"
    "The modulation index, beta (\xC3\x9F), is defined as beta = Fpk/Fmod for FM and as beta = Ppk "
    "(in radians) for PM, where\r\n"
    "    Fpk = peak frequency deviation\r\n"
    "    Fmod = modulating frequency\r\n"
    "    Ppk = peak phase deviation\r\n"
    "\r\n"
    "For a given beta, both definitions give the same peak phase deviation: a frequency deviation "
    "of Fpk that swings at the rate Fmod moves the phase by at most Fpk/Fmod radians. The phase "
    "deviation in turn sets the number of significant sidebands and their amplitudes relative to "
    "one another.\r\n"
    "\r\n"
    "What counts as significant depends on the system. For voice quality a sideband counts if it "
    "ever reaches 10 % of the unmodulated carrier; for high fidelity if it ever reaches 1 %. On "
    "the display these levels lie 20 dB and 40 dB below the top line.";
