/*
 * Sorts the table's name pieces into two lists by seat number and joins one random piece from each
 * into a name, so a table must be loaded before a name can come out non-empty.
 */
#include "data/NameBaseData.h"

#include "table/ExcelParser.h"
#include "platform/GameRandom.h"

bool NameBaseData::loadFromFile(const std::string& name) {
    return loadFromTable(CT::ExcelParser::Get(name));
}

bool NameBaseData::loadFromTable(const CT::ExcelParser* table) {
    if (table == nullptr || table->RowCount() <= 0) return false;
    secondNames_.clear();
    firstNames_.clear();
    for (const auto& row : table->Rows()) {
        std::string piece = row->QueryString("name");
        const int seat = row->QueryInt("seat");
        if (seat == 1)
            firstNames_.push_back(std::move(piece));
        else if (seat == 2)
            secondNames_.push_back(std::move(piece));
    }
    return true;
}

std::string NameBaseData::getRandomName() const {
    std::string name;
    // The check also keeps the modulo from dividing by zero; with 3 pieces, a draw of 7 takes
    // index 1.
    if (!firstNames_.empty())
        name += firstNames_[static_cast<std::size_t>(gameRand()) % firstNames_.size()];
    if (!secondNames_.empty())
        name += secondNames_[static_cast<std::size_t>(gameRand()) % secondNames_.size()];
    return name;
}
