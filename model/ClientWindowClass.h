// Registration of the window class "QuilloClient", once per module. The module's unload
// unregisters it, so a reloaded module never meets a class left pointing into the old one.
#pragma once

namespace quillo {

void RegisterClientWindowClass();
void UnregisterClientWindowClass();

}  // namespace quillo
