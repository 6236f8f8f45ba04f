# The six program pages: executable, page title, one line for the index, and the on-screen keys (the
# KeyboardEvent code and the label of each). Read by web/CMakeLists.txt.
set(web_programs phase-modulation ccdf amplitude-modulation amplitude-modulation-long angle-modulation
                 angle-modulation-b)

set(web_title_phase-modulation "Phase Modulation")
set(web_line_phase-modulation "Bessel-function spectrum and the phasor chain of a phase-modulated carrier.")
set(web_keys_phase-modulation "ArrowUp:↑;ArrowDown:↓;Enter:ENTER;F1:F1;F2:F2")

set(web_title_ccdf "CCDF")
set(web_line_ccdf "A noise-like power trace and its complementary cumulative distribution function.")
set(web_keys_ccdf "ArrowUp:↑;ArrowDown:↓;F1:F1;F2:F2")

set(web_title_amplitude-modulation "Amplitude Modulation")
set(web_line_amplitude-modulation "Rotating sideband vectors, time traces and spectrum of AM; waits for ENTER.")
set(web_keys_amplitude-modulation "ArrowUp:↑;ArrowDown:↓;Enter:ENTER;F1:F1;F2:F2")

set(web_title_amplitude-modulation-long "Amplitude Modulation (long sweep)")
set(web_line_amplitude-modulation-long "The same with a longer sweep that starts at once.")
set(web_keys_amplitude-modulation-long "ArrowUp:↑;ArrowDown:↓;Enter:ENTER;F1:F1;F2:F2")

set(web_title_angle-modulation "Angle Modulation")
set(web_line_angle-modulation "An FM carrier under its modulating signal, with an instantaneous-frequency arrow; starts at once.")
set(web_keys_angle-modulation "Enter:ENTER;F1:F1;F3:F3")

set(web_title_angle-modulation-b "Angle Modulation (waits for ENTER)")
set(web_line_angle-modulation-b "The same, waiting for ENTER.")
set(web_keys_angle-modulation-b "Enter:ENTER;F1:F1;F3:F3")
