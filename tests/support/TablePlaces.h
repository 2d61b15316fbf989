#pragma once

// The two places of the high-score table, over which the table's rules are tested: beside the
// program, where the program's folder is the player's, and the player's own data folder, where
// it is not. Activation chooses between them (ui/FormActivate.cpp); these tests put the table
// there as it would.

#include <ostream>
#include <string>

#include "ui/Plinkar1.h"

enum class TablePlace { BesideTheProgram, PlayersOwnFolder };

inline std::string NameOf(TablePlace place) {
  return place == TablePlace::BesideTheProgram ? "BesideTheProgram" : "InThePlayersOwnFolder";
}

inline void PrintTo(TablePlace place, std::ostream* os) {
  *os << NameOf(place);
}

// The form's table in `tableDir`: beside the program there, or in the player's own folder for a
// program in `programDir`.
inline void PutTable(TForm1& form, TablePlace place, const std::string& tableDir,
                     const std::string& programDir) {
  form.AppDir = place == TablePlace::BesideTheProgram ? tableDir : programDir;
  form.HighScoreDir = tableDir;
}
