#pragma once
// The content hash of the tables a game is played with: the stage table and the skill table,
// the two whose numbers the rules read (the message and name tables hold only texts, and the
// message table differs by language). A recorded game names the hash of the tables it was
// played with, and the score checker plays it only with tables of the same hash.
//
// The hash is taken over the table files' bytes as the table reader reads them (FNV-1a, 64
// bits, over each file's name, length and bytes), written as 16 lower-case hex digits; empty
// when a table file cannot be read.

#include <string>

namespace CT {

std::string playTablesHash();

} // namespace CT
