namespace quillo { int placeholder = 0; }
