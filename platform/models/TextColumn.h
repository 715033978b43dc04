#pragma once
// A column of text values held compactly, for tables of a million rows: the
// characters of every value in one buffer, one byte each where the value is
// all Latin-1 and two (UTF-16) otherwise, and one 32-bit end offset a value.
// A value may be absent (null), which is not the same as empty.

#include <QString>
#include <QStringView>
#include <vector>

namespace pb {

class TextColumn final {
public:
    // A value in place, valid until the column changes.
    class Ref {
    public:
        bool isNull() const { return m_null; }
        qsizetype size() const { return m_size; } // in UTF-16 units
        bool isLatin1() const { return !m_wide; }
        const char *latin1() const { return m_data; } // only when isLatin1()
        char16_t at(qsizetype i) const;
        QString toString() const;
        // Whether the value is text, unit for unit (a null value equals only a null text).
        bool equals(QStringView text, bool textIsNull) const;

    private:
        friend class TextColumn;
        const char *m_data = nullptr;
        qsizetype m_size = 0;
        bool m_wide = false;
        bool m_null = true;
    };

    qsizetype size() const { return qsizetype(m_ends.size()); }
    void clear();
    void reserve(qsizetype rows);
    // Appends a value; a null QString is stored as absent.
    void append(const QString &value);
    // Appends absent values up to rows.
    void resize(qsizetype rows);
    Ref at(qsizetype row) const;
    QString value(qsizetype row) const { return at(row).toString(); }
    void setValue(qsizetype row, const QString &value);
    // The bytes the column holds, its text and its offsets.
    qsizetype byteSize() const;

private:
    static constexpr quint32 WideFlag = 0x80000000u;
    static constexpr quint32 NullFlag = 0x40000000u;
    static constexpr quint32 OffsetMask = 0x3fffffffu;

    quint32 startOf(qsizetype row) const { return row == 0 ? 0 : m_ends[size_t(row - 1)] & OffsetMask; }
    // Encodes value as it is stored: Latin-1 bytes, or UTF-16 units when any is wider.
    static bool isLatin1(QStringView value);
    static void encode(QStringView value, bool wide, char *out);
    static quint32 checkedOffset(size_t offset);

    std::vector<char> m_text;
    std::vector<quint32> m_ends; // end of each value in m_text, with its flags
};

} // namespace pb
