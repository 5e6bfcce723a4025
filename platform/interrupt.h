#pragma once
// The request to stop a long run: set by Ctrl+C (SIGINT) once the handler is installed, or by
// the program itself. Runs check it between pieces of work and stop with EInterrupted, so that
// nothing is left half-written.

#include <stdexcept>

// A run that stopped on request.
class EInterrupted : public std::runtime_error {
 public:
  EInterrupted() : std::runtime_error("Interrupted") {}
};

// Makes SIGINT request a stop instead of ending the process at once.
void InstallInterruptHandler();

// Requests a stop; safe to call from a signal handler or any thread.
void RequestInterrupt() noexcept;

// Withdraws the request.
void ClearInterrupt() noexcept;

// Whether a stop has been requested.
bool InterruptRequested() noexcept;

// Throws EInterrupted when a stop has been requested.
void ThrowIfInterrupted();
