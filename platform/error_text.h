#pragma once
// The texts of error messages: the error box's full stop, and user-given text shown safely.

#include <string>
#include <string_view>

// The message with a full stop added when it does not already end in one.
std::string ErrorBoxText(std::string_view message);

// Text from the user (a file name, a line of input, an argument) as a message may show it:
// control characters and DEL written as \xNN, so that none cuts or rewrites the message.
std::string EscapedText(std::string_view text);
