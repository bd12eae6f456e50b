// The module-wide QuilloMagic: a 32-bit value drawn for every new view and written into
// each NodeAppData chunk, so chunks left by earlier views read as stale.
#pragma once

namespace quillo {

// Draws the magic of a new view and makes it current. The result is never 0 and never
// one that this module has drawn before, even for views created within the same second.
unsigned int DrawQuilloMagic();

// The current view's magic; 0 only before any view exists.
unsigned int CurrentQuilloMagic();

}  // namespace quillo
