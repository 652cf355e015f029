#include <Quillmar/ILogSystem.h>
#include <Quillmar/Main.h>

// A game's own globals may log, and may count themselves in the main object. Across files only a
// priority orders construction, and 101 is the first one that is not the compiler's.
[[gnu::init_priority(101)]] Quillmar_ILogSystem ILogSystem;
[[gnu::init_priority(102)]] Quillmar_Main Quillmar;
