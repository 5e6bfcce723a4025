#pragma once
// The text of the error box for an exception that ends a handler.

#include <string>
#include <string_view>

// The message with a full stop added when it does not already end in one.
std::string ErrorBoxText(std::string_view message);
