// A model/ file reaching up to the shell, the top layer.
#ifdef QUILLO_RULE_CONTROL
#include "model/QuilloClient.h"
#else
#include "shell/QuilloView.h"
#endif
