#pragma once
// The page that the credit line opens: the project's own documentation.

inline constexpr char kProjectPage[] = RNGCHISQ_PROJECT_PAGE;
