#pragma once
// Lets a long computation process pending window messages. Does nothing unless the window
// installs a pump.

#include <functional>

// Installs the pump (an empty function removes it) and returns the one it replaces.
std::function<void()> SetMessagePump(std::function<void()> pump);

// Runs the installed pump once, if there is one.
void ProcessMessages();
