#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace dbe::detail {

// The order of text in every reading order of the layer, as a German reader expects it in a
// list of names: letters with diacritics beside their base letter (ä with a, ö with o, Ş with s),
// ß as ss, æ/œ as ae/oe, case ignored. Texts equal under that rule are ordered by their code
// points, so the order is total and two texts compare equal only when they are the same text:
// keys stay unique as stored ("abc" and "ABC" are two keys), and an equality test in the storage
// may keep using its plain indexes.
int compareText(QStringView a, QStringView b);
// The order above without its last step: 0 for texts a reader sees as equal ("Nord", "nord").
int compareTextIgnoringCase(QStringView a, QStringView b);
// The same order over UTF-8 bytes (what the storage hands a collation). Other programs may have
// written bytes that are not UTF-8: each byte of a broken sequence (overlong, truncated, a surrogate)
// reads as the Latin-1 letter it is, as storedText shows it; texts read the same but stored in other
// bytes are ordered by their bytes, so that here too only the same text compares equal.
int compareTextUtf8(const char *a, int aLength, const char *b, int bLength);
// Bytes whose plain order (memcmp, the shorter first where one begins the other: how the storage
// orders a blob) is the order of compareTextUtf8 over the stored bytes: the folded letters, then
// the code points, then the bytes themselves. Equal keys only for the same bytes, so an index on
// the keys serves the order, key search and ranges as the collation would.
QByteArray sortKeyUtf8(const char *text, int length);

// A stored text as the order above reads it: UTF-8 with a leading U+FEFF kept (it is part of the
// key), a broken sequence byte by byte as Latin-1.
QString storedText(const char *text, int length);

// The texts on which the order above is the plain order of their code points (and of their UTF-8
// bytes), so that the storage's own indexes read in it: ASCII without lower-case letters and
// without [\]^_` (upper-case letters fold to lower case but keep their place among the other
// characters), and ASCII without upper-case letters (nothing folds). Any two texts of one set compare
// the same both ways; a text and one of the other set need not.
enum PlainOrderSet : unsigned { PlainUpper = 1, PlainLower = 2 };
// The sets (PlainUpper | PlainLower) that hold the text; 0 when none does.
unsigned plainOrderSets(QStringView text);
unsigned plainOrderSetsUtf8(const char *text, int length);

// A text of the set (PlainUpper or PlainLower) at or below, in the plain order, every text of that
// set the collation puts at or after `text`: a bound an index of such texts can seek to when asked
// for the texts from `text` on. Empty when there is none but the empty text.
QString plainLowerBound(QStringView text, unsigned set);

// The collation's name in SQL ("... ORDER BY col COLLATE <name>"). The storage registers it on
// every connection it opens and never writes it into the schema, so other programs can still read
// and write the files.
inline constexpr const char *kTextCollation = "DEUTSCH";

} // namespace dbe::detail
