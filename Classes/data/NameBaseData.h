#pragma once
// The name table ("name"): pieces from which a guest name is proposed, a first piece (seat 1)
// followed directly by a second piece (seat 2).

#include <string>
#include <vector>

namespace CT {
class ExcelParser;
}

class NameBaseData {
public:
    NameBaseData() = default;
    virtual ~NameBaseData() = default;
    NameBaseData(const NameBaseData&) = delete;
    NameBaseData& operator=(const NameBaseData&) = delete;

    // Reads the table of that name; rows with seat 1 become first pieces, seat 2 second
    // pieces, other seats are skipped. False (lists untouched) when the table is missing or
    // has no rows.
    bool loadFromFile(const std::string& name);
    bool loadFromTable(const CT::ExcelParser* table);

    // A random first piece immediately followed by a random second piece, drawn with the
    // process's standard generator (std::rand). When one list is empty the other list's piece
    // stands alone; when both are empty the result is an empty text.
    std::string getRandomName() const;

    const std::vector<std::string>& getFirstNames() const { return firstNames_; }
    const std::vector<std::string>& getSecondNames() const { return secondNames_; }

private:
    std::vector<std::string> secondNames_;
    std::vector<std::string> firstNames_;
};
