// Plug-in code that makes a pen with the raw call instead of the handle kit's MakePen.
#ifdef QUILLO_RULE_CONTROL
quillo::Pen BlackPen() { return quillo::MakePen(PS_SOLID, 1, RGB(0, 0, 0)); }
#else
HPEN BlackPen() { return CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); }
#endif
