#include "table/ExcelParser.h"

#include "manager/GameState.h"

#include "table/MemStream.h"
#include "table/StreamOp.h"
#include "table/Util.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace CT {

std::string ExcelParser::BIN_EXCEL_FOLDER;
const std::string ExcelParser::BIN_EXCEL_EXT = ".bytes";

namespace {

// Bytes a fixed-width value of the code takes; 0 for strings and unknown codes.
std::size_t fixedWidth(uint8_t code) {
    switch (code) {
    case ExcelParser::TYPE_INT32:
    case ExcelParser::TYPE_FLOAT:
        return 4;
    case ExcelParser::TYPE_INT16:
        return 2;
    case ExcelParser::TYPE_BOOL:
    case ExcelParser::TYPE_UINT8:
        return 1;
    default:
        return 0;
    }
}

bool isKnownCode(uint8_t code) {
    return code >= ExcelParser::TYPE_INT32 && code <= ExcelParser::TYPE_UINT8;
}

bool isIntegerCode(uint8_t code) {
    return code == ExcelParser::TYPE_INT32 || code == ExcelParser::TYPE_INT16 ||
           code == ExcelParser::TYPE_UINT8;
}

// Whether a whole string value (length and bytes) lies before the end of the data.
bool stringFits(const MemStream& stream) {
    if (stream.Remaining() < 4) return false;
    const int32_t length = StreamOp::bytes2Int32(stream.Current(), 4);
    return length >= 0 && static_cast<std::size_t>(length) <= stream.Remaining() - 4;
}

const std::string kNoText;

void logDamaged(const std::string& name) {
    Util::log("ExcelParser::Get [%s]: damaged table file!", name.c_str());
}

} // namespace

// Decodes one file into a table; one instance per load.
class ExcelParser::Loader {
public:
    Loader(ExcelParser& table, MemStream& stream) : table_(table), stream_(stream) {}

    bool load() {
        if (StreamOp::ReadInt(stream_) != FILE_VERSION)
            return false; // foreign or future file: no message
        if (stream_.Remaining() < 8) {
            logDamaged(table_.name_);
            return false;
        }
        const int rowCountHint = StreamOp::ReadInt16(stream_);
        const int columnCount = StreamOp::ReadInt16(stream_);
        table_.keyColumn_ = StreamOp::ReadInt16(stream_);
        table_.secondKeyColumn_ = StreamOp::ReadInt16(stream_);
        if (columnCount < 0) {
            logDamaged(table_.name_);
            return false;
        }
        if (rowCountHint > 0) table_.rows_.reserve(static_cast<std::size_t>(rowCountHint));
        if (!readColumns(columnCount) || !setUpKeys(columnCount)) return false;
        readRows(columnCount);
        indexRows();
        return true;
    }

private:
    bool readColumns(int columnCount) {
        table_.columnNames_.reserve(static_cast<std::size_t>(columnCount));
        table_.columnTypes_.reserve(static_cast<std::size_t>(columnCount));
        for (int i = 0; i < columnCount; ++i) {
            if (!stringFits(stream_)) {
                logDamaged(table_.name_);
                return false;
            }
            std::string name = StreamOp::ReadString(stream_);
            if (stream_.Remaining() < 1) {
                logDamaged(table_.name_);
                return false;
            }
            const auto code = static_cast<uint8_t>(StreamOp::ReadInt8(stream_));
            table_.columns_.emplace(name, i); // a repeated name keeps its first index
            table_.columnNames_.push_back(std::move(name));
            table_.columnTypes_.push_back(code);
        }
        return true;
    }

    bool setUpKeys(int columnCount) {
        const int first = table_.keyColumn_;
        const int second = table_.secondKeyColumn_;
        const bool hasSecond = second != NO_SECOND_KEY;
        if (first < 0 || first >= columnCount ||
            (hasSecond && (second < 0 || second >= columnCount))) {
            Util::log("[%s]: key column is outside the %d columns!", table_.name_.c_str(),
                      columnCount);
            return false;
        }
        const uint8_t firstCode = table_.columnTypes_[static_cast<std::size_t>(first)];
        if (hasSecond && table_.columnTypes_[static_cast<std::size_t>(second)] == firstCode) {
            Util::log("[%s]: 2 key type is same!", table_.name_.c_str());
            return false;
        }
        for (const int key : {first, second}) {
            if (key == NO_SECOND_KEY) continue;
            const uint8_t code = table_.columnTypes_[static_cast<std::size_t>(key)];
            if (code == TYPE_STRING) {
                table_.strIndex_ = std::make_unique<std::vector<TextIndexEntry>>();
            } else if (isIntegerCode(code)) {
                if (!table_.intIndex_)
                    table_.intIndex_ = std::make_unique<std::map<int, ExcelRow*>>();
            } else {
                Util::log("[%s]: can not be key, key only can be int or string!",
                          table_.name_.c_str());
                return false;
            }
        }
        return true;
    }

    // Decodes one value of the code; false when it is cut off by the end of the data.
    bool readValue(uint8_t code, ExcelRow& row, int& intValue) {
        if (code == TYPE_STRING) {
            if (!stringFits(stream_)) return false;
            row.Add(LPCValue::Create(StreamOp::ReadString(stream_)));
            return true;
        }
        if (!isKnownCode(code))
            return true; // a column the reader does not know takes no bytes and stores nothing
        if (stream_.Remaining() < fixedWidth(code)) return false;
        switch (code) {
        case TYPE_INT32:
            intValue = StreamOp::ReadInt(stream_);
            break;
        case TYPE_INT16:
            intValue = StreamOp::ReadInt16(stream_);
            break;
        case TYPE_UINT8:
            intValue = StreamOp::ReadInt8(stream_);
            break;
        case TYPE_BOOL:
            row.Add(LPCValue::Create(StreamOp::ReadBool(stream_)));
            return true;
        case TYPE_FLOAT:
            row.Add(LPCValue::Create(StreamOp::ReadFloat(stream_)));
            return true;
        default:
            return true;
        }
        row.Add(LPCValue::Create(intValue));
        return true;
    }

    void readRows(int columnCount) {
        // Values are stored for the known columns only, so a row's memory follows the bytes it
        // took from the file.
        int knownColumns = 0;
        table_.valueSlots_.assign(static_cast<std::size_t>(columnCount), -1);
        for (int column = 0; column < columnCount; ++column)
            if (isKnownCode(table_.columnTypes_[static_cast<std::size_t>(column)]))
                table_.valueSlots_[static_cast<std::size_t>(column)] = knownColumns++;
        // Rows whose columns all take no bytes would never reach the end of the data.
        if (knownColumns == 0) return;

        const int first = table_.keyColumn_;
        const int second = table_.secondKeyColumn_;
        const std::vector<uint8_t>& codes = table_.columnTypes_;
        while (stream_.Pos() < stream_.Length()) {
            auto row = std::make_unique<ExcelRow>(&table_, knownColumns);
            int firstInt = 0, secondInt = 0;
            // String keys are read back from the row's own values (room for all of them was
            // reserved, so the values do not move while the row fills).
            const std::string* firstStr = &kNoText;
            const std::string* secondStr = &kNoText;
            for (int column = 0; column < columnCount; ++column) {
                const uint8_t code = codes[static_cast<std::size_t>(column)];
                int intValue = 0;
                if (!readValue(code, *row, intValue)) {
                    // The cut-off row is dropped; the rows before it are kept.
                    Util::log("ExcelParser::Get [%s]: the table file ends inside row %zu; the rows before it are kept",
                              table_.name_.c_str(), table_.rows_.size() + 1);
                    return;
                }
                if (column == first || column == second) {
                    const bool isFirst = column == first;
                    if (code == TYPE_STRING)
                        (isFirst ? firstStr : secondStr) = &row->Values().back().AsString();
                    else
                        (isFirst ? firstInt : secondInt) = intValue;
                }
            }
            table_.rows_.push_back(std::move(row));
            // At most one key is a text (two keys never share a kind).
            const std::string_view text = firstStr != &kNoText ? *firstStr : *secondStr;
            if (table_.strIndex_) table_.rows_.back()->SetStrKey(std::string(text));
            keys_.push_back({firstInt, secondInt, text, packBytes(text, 0), packBytes(text, 8)});
        }
    }

    // Indexes every row in file order, exactly as if each were indexed as it was read (the
    // rows of a repeated key chain in the order their keys come). The first row of each text
    // key is found beforehand by one sort, so the ordered text index is built once, in order,
    // instead of by an insertion per row at a place found by text comparisons.
    void indexRows() {
        const std::vector<uint8_t>& codes = table_.columnTypes_;
        const uint8_t firstCode = codes[static_cast<std::size_t>(table_.keyColumn_)];
        const bool hasSecond = table_.secondKeyColumn_ != NO_SECOND_KEY;
        const uint8_t secondCode =
            hasSecond ? codes[static_cast<std::size_t>(table_.secondKeyColumn_)] : 0;
        const std::vector<ExcelRow*> textHeads = table_.strIndex_ ? findTextHeads() : std::vector<ExcelRow*>();
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            ExcelRow& row = *table_.rows_[i];
            ExcelRow* textHead = textHeads.empty() ? nullptr : textHeads[i];
            indexRow(row, firstCode, keys_[i].firstInt, textHead);
            if (hasSecond) indexRow(row, secondCode, keys_[i].secondInt, textHead);
        }
    }

    // Sorts by `packed`, lowest byte first. Stable, so entries that agree keep their order; a
    // byte every entry shares costs one counting pass and no moves.
    template <class Entry>
    static void radixSort(std::vector<Entry>& entries, uint64_t Entry::*packed) {
        std::vector<Entry> sorted(entries.size());
        for (int shift = 0; shift < 64; shift += 8) {
            std::size_t start[257] = {};
            for (const Entry& e : entries) ++start[((e.*packed >> shift) & 0xffu) + 1];
            if (std::find(std::begin(start), std::end(start), entries.size()) != std::end(start)) continue;
            for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
            for (const Entry& e : entries) sorted[start[(e.*packed >> shift) & 0xffu]++] = e;
            entries.swap(sorted);
        }
    }

    // For each row, the first row with the same text key; fills the text index in key order.
    // Texts are ordered by their first sixteen bytes, packed while the rows were read, which
    // settles nearly every comparison without going back to the rows' memory.
    std::vector<ExcelRow*> findTextHeads() {
        struct Entry {
            uint64_t high, low;
            std::string_view text;
            uint32_t row;
            bool samePacked(const Entry& other) const { return high == other.high && low == other.low; }
        };
        std::vector<Entry> order;
        order.reserve(keys_.size());
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            order.push_back({keys_[i].textHigh, keys_[i].textLow, keys_[i].text, static_cast<uint32_t>(i)});
        }
        radixSort(order, &Entry::low);
        radixSort(order, &Entry::high);
        // Texts that agree on the packed bytes: sort those runs by the whole text. Rows of one
        // key stay in file order, so the first in the file becomes the head.
        for (auto run = order.begin(); run != order.end();) {
            auto end = run + 1;
            while (end != order.end() && end->samePacked(*run)) ++end;
            if (end - run > 1) {
                std::sort(run, end, [](const Entry& a, const Entry& b) {
                    const int byText = a.text.compare(b.text);
                    return byText != 0 ? byText < 0 : a.row < b.row;
                });
            }
            run = end;
        }
        std::vector<ExcelRow*> heads(keys_.size(), nullptr);
        auto& index = *table_.strIndex_;
        for (std::size_t k = 0; k < order.size();) {
            ExcelRow* head = table_.rows_[order[k].row].get();
            index.push_back({order[k].text, head});
            std::size_t j = k;
            for (; j < order.size() && order[j].samePacked(order[k]) && order[j].text == order[k].text; ++j)
                heads[order[j].row] = head;
            k = j;
        }
        return heads;
    }

    // Puts the row in the index of its key's kind, or after the last row of the key's chain.
    void indexRow(ExcelRow& row, uint8_t code, int intKey, ExcelRow* textHead) {
        if (code == TYPE_STRING) {
            // Every row took its text key as it was read, while its memory was at hand; a row
            // chained after the head of its key carries none.
            if (textHead != &row) {
                row.SetStrKey(std::string());
                appendToChain(textHead, row);
            }
            return;
        }
        auto& index = *table_.intIndex_;
        // Tables are usually sorted by key: try the end first.
        auto it = index.end();
        if (!index.empty() && std::prev(it)->first >= intKey) it = index.lower_bound(intKey);
        if (it != index.end() && it->first == intKey) {
            appendToChain(it->second, row);
        } else {
            row.SetIntKey(intKey);
            index.emplace_hint(it, intKey, &row);
        }
    }

    // Links the row after the last row reached from `head` along the next-row links. Links
    // only ever grow at the end of a chain, so the walk may resume where the last one ended.
    void appendToChain(ExcelRow* head, ExcelRow& row) {
        ExcelRow*& resume = chainEnds_[head];
        ExcelRow* last = resume != nullptr ? resume : head;
        while (last->GetNextMutable() != nullptr)
            last = last->GetNextMutable();
        last->SetNext(&row);
        row.SetNext(nullptr); // when the walk ended on the row itself, this undoes the self-link
        resume = &row;
    }

    ExcelParser& table_;
    MemStream& stream_;
    std::unordered_map<const ExcelRow*, ExcelRow*> chainEnds_;

    // The keys of each row as read, in file order; the text is a view into the row's own value.
    struct RowKeys {
        int firstInt = 0;
        int secondInt = 0;
        std::string_view text;
        uint64_t textHigh = 0, textLow = 0; // its bytes 0-7 and 8-15 (packBytes)
    };

    // Eight bytes of the text from `offset`, the first in the highest byte, zeros past its end:
    // numbers that order as the texts do wherever they differ.
    static uint64_t packBytes(std::string_view text, std::size_t offset) {
        uint64_t packed = 0;
        for (std::size_t b = offset; b < offset + 8; ++b)
            packed = packed << 8 | (b < text.size() ? static_cast<unsigned char>(text[b]) : 0u);
        return packed;
    }
    std::vector<RowKeys> keys_;
};

ExcelParser::~ExcelParser() = default;

std::unique_ptr<ExcelParser> ExcelParser::Parse(const std::string& name, const unsigned char* data,
                                                std::size_t length) {
    MemStream stream(data, length);
    std::unique_ptr<ExcelParser> table(new ExcelParser(name));
    if (!Loader(*table, stream).load()) return nullptr;
    return table;
}

ExcelParser* ExcelParser::Get(const std::string& name) {
    LoadedTables& loaded = *GameState::get().getOrMake<LoadedTables>(
        GameSlot::TABLE_CACHE, [] { return std::make_unique<LoadedTables>(); });
    const auto found = loaded.find(name);
    if (found != loaded.end()) return found->second.get();

    std::size_t size = 0;
    std::unique_ptr<unsigned char[]> data =
        Util::getFileData(BIN_EXCEL_FOLDER + name + BIN_EXCEL_EXT, size);
    if (!data || size == 0) {
        Util::log("ExcelParser::Get [%s]: not exist!", name.c_str());
        return nullptr;
    }
    // The stream frees the file's bytes when the load ends, whatever the outcome.
    MemStream stream(std::move(data), size);
    std::unique_ptr<ExcelParser> table(new ExcelParser(name));
    if (!Loader(*table, stream).load()) return nullptr;
    ExcelParser* kept = table.get();
    loaded.emplace(name, std::move(table));
    return kept;
}

void ExcelParser::Remove(const std::string& name) {
    if (LoadedTables* loaded = GameState::get().find<LoadedTables>(GameSlot::TABLE_CACHE)) loaded->erase(name);
}

ExcelParser* ExcelParser::Reload(const std::string& name) {
    Remove(name);
    return Get(name);
}

const ExcelRow* ExcelParser::GetRow(int index) const {
    if (index < 0 || index >= RowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(index)].get();
}

const ExcelRow* ExcelParser::FindByKeyInt(int key) const {
    if (!intIndex_) return nullptr;
    const auto it = intIndex_->find(key);
    return it != intIndex_->end() ? it->second : nullptr;
}

const ExcelRow* ExcelParser::FindByKeyStr(const std::string& key) const {
    if (!strIndex_) return nullptr;
    const std::string_view text(key);
    const auto it = std::lower_bound(
        strIndex_->begin(), strIndex_->end(), text,
        [](const TextIndexEntry& entry, std::string_view wanted) { return entry.text < wanted; });
    return it != strIndex_->end() && it->text == text ? it->row : nullptr;
}

int ExcelParser::ColumnIndex(const std::string& column) const {
    const auto it = columns_.find(column);
    return it != columns_.end() ? it->second : -1;
}

} // namespace CT
