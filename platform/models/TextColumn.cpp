/*
 * Keeps every value's bytes back to back in m_text, with m_ends holding each row's end offset plus
 * its wide and null flags, so a row starts where the previous one ends. setValue with another byte
 * length shifts all later bytes and ends, and any change may move the buffer a Ref points into.
 */
#include "models/TextColumn.h"

#include <cstring>
#include <stdexcept>

namespace pb {

char16_t TextColumn::Ref::at(qsizetype i) const
{
    // The uchar cast keeps bytes 0x80 to 0xff positive; through a signed char, 0xE9 would turn
    // into 0xFFE9.
    if (!m_wide)
        return char16_t(uchar(m_data[i]));
    char16_t unit;
    std::memcpy(&unit, m_data + 2 * i, sizeof unit); // UTF-16 units are stored unaligned
    return unit;
}

QString TextColumn::Ref::toString() const
{
    if (m_null)
        return QString();
    if (!m_wide)
        return QString::fromLatin1(m_data, m_size);
    QString text(m_size, Qt::Uninitialized);
    std::memcpy(text.data(), m_data, size_t(m_size) * 2);
    return text;
}

bool TextColumn::Ref::equals(QStringView text, bool textIsNull) const
{
    // If either side is null they are equal only when both are, so a null value never equals an
    // empty text.
    if (m_null || textIsNull)
        return m_null == textIsNull;
    if (text.size() != m_size)
        return false;
    if (m_wide)
        return std::memcmp(m_data, text.data(), size_t(m_size) * 2) == 0;
    const auto *bytes = reinterpret_cast<const uchar *>(m_data);
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < m_size; ++i)
        if (bytes[i] != units[i])
            return false;
    return true;
}

void TextColumn::clear()
{
    m_text.clear();
    m_ends.clear();
}

void TextColumn::reserve(qsizetype rows)
{
    m_ends.reserve(size_t(rows));
}

bool TextColumn::isLatin1(QStringView value)
{
    for (QChar c : value)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

void TextColumn::encode(QStringView value, bool wide, char *out)
{
    if (wide) {
        std::memcpy(out, value.data(), size_t(value.size()) * 2);
        return;
    }
    for (qsizetype i = 0; i < value.size(); ++i)
        out[i] = char(value[i].unicode());
}

quint32 TextColumn::checkedOffset(size_t offset)
{
    // The top two bits of each end carry the flags, which leaves 30 bits, so an end can be at most
    // 0x3fffffff bytes.
    if (offset > OffsetMask)
        throw std::length_error("a text column holds at most 1 GiB of text");
    return quint32(offset);
}

void TextColumn::append(const QString &value)
{
    const size_t start = m_text.size();
    // A null value takes no bytes: its end equals its start and is marked NullFlag. An empty
    // non-null string also takes none but carries no flag.
    if (value.isNull()) {
        m_ends.push_back(quint32(start) | NullFlag);
        return;
    }
    // Written as Latin-1 while it is; the first wider unit makes it UTF-16.
    const qsizetype size = value.size();
    const auto *units = reinterpret_cast<const char16_t *>(value.constData());
    m_text.resize(start + size_t(size));
    char *out = m_text.data() + start;
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // OR-ing all units goes above 0xff exactly when some unit does: "café" gives 0xEF and
        // stays one byte a unit, while "€" (0x20AC) makes the value wide.
        seen |= units[i];
        out[i] = char(units[i]);
    }
    const bool wide = seen > 0xff;
    // The narrowed bytes are dropped: the slot doubles and the raw UTF-16 units overwrite it.
    if (wide) {
        m_text.resize(start + 2 * size_t(size));
        std::memcpy(m_text.data() + start, units, 2 * size_t(size));
    }
    m_ends.push_back(checkedOffset(m_text.size()) | (wide ? WideFlag : 0));
}

void TextColumn::resize(qsizetype rows)
{
    if (rows < size()) {
        m_ends.resize(size_t(rows));
        m_text.resize(startOf(rows));
        return;
    }
    while (size() < rows)
        m_ends.push_back(startOf(size()) | NullFlag);
}

TextColumn::Ref TextColumn::at(qsizetype row) const
{
    const quint32 end = m_ends[size_t(row)];
    const quint32 start = startOf(row);
    Ref ref;
    ref.m_null = end & NullFlag;
    ref.m_wide = end & WideFlag;
    ref.m_data = m_text.data() + start;
    // Wide values halve the byte length: ends 3 and then 7|WideFlag make row 1 two UTF-16 units.
    ref.m_size = qsizetype((end & OffsetMask) - start) / (ref.m_wide ? 2 : 1);
    return ref;
}

void TextColumn::setValue(qsizetype row, const QString &value)
{
    const bool wide = !value.isNull() && !isLatin1(value);
    const size_t start = startOf(row);
    const size_t oldEnd = m_ends[size_t(row)] & OffsetMask;
    const size_t bytes = size_t(value.size()) * (wide ? 2 : 1);
    const quint32 flags = value.isNull() ? NullFlag : wide ? WideFlag : 0;
    // The same end means the same byte length, so the bytes are overwritten in place and no later
    // offset moves.
    if (start + bytes != oldEnd) {
        // Another length: the values after it move, and so do their ends.
        const qint64 delta = qint64(bytes) - qint64(oldEnd - start);
        checkedOffset(size_t(qint64(m_text.size()) + delta));
        if (delta > 0)
            m_text.insert(m_text.begin() + qint64(oldEnd), size_t(delta), '\0');
        else
            m_text.erase(m_text.begin() + qint64(oldEnd) + delta, m_text.begin() + qint64(oldEnd));
        for (size_t r = size_t(row) + 1; r < m_ends.size(); ++r)
            m_ends[r] = quint32(qint64(m_ends[r] & OffsetMask) + delta) | (m_ends[r] & ~OffsetMask);
    }
    encode(value, wide, m_text.data() + start);
    m_ends[size_t(row)] = quint32(start + bytes) | flags;
}

qsizetype TextColumn::byteSize() const
{
    return qsizetype(m_text.size() + m_ends.size() * sizeof(quint32));
}

} // namespace pb
