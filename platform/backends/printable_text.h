// Text from outside the program (a setting, an argument, a file name) as it may go into a message on a
// terminal: printable ASCII as it is and every other byte as \xHH, so that nothing a user gives can send
// a control sequence to the terminal. Plain code, no I/O.
#pragma once

#include <string>
#include <string_view>

namespace modlab {

std::string printableText(std::string_view text);

}  // namespace modlab
