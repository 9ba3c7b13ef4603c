// SPDX-License-Identifier: MIT
#include "services/conversions.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

// Pins down the conversions between numbers and text by tables of inputs and expected results.
// leadingNumber() drops blanks, reads as much of the start as forms a number with a decimal point,
// and gives 0 if nothing does. numberToText() writes a number in the default locale, and
// textToNumber() reads it back in that locale, taking the text as a whole or giving 0. The default
// locale is the state these tests share: those that depend on it set it themselves before
// converting.
class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every data row, after a failed one too, so that a Russian or German default does
    // not reach the next row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void leadingNumberReadsTypedGuesses_data();
    void leadingNumberReadsTypedGuesses();
    void leadingNumberCopesWithHugeInput_data();
    void leadingNumberCopesWithHugeInput();
    void leadingNumberIgnoresTheLocale();

    void numberToText_data();
    void numberToText();
    void textReadsBackWhatNumberToTextWrote_data();
    void textReadsBackWhatNumberToTextWrote();
    void textToNumberOfForeignText_data();
    void textToNumberOfForeignText();
};

void TestConversions::leadingNumberReadsTypedGuesses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected");
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("50abc reads as 50") << "50abc" << 50.0;
    QTest::newRow("5 0 reads as 50") << "5 0" << 50.0;
    // A comma is no decimal separator here, so the number ends before it.
    QTest::newRow("50,5 reads as 50") << "50,5" << 50.0;
    QTest::newRow("50.5 reads as 50.5") << "50.5" << 50.5;
    QTest::newRow("empty text gives 0") << "" << 0.0;
    QTest::newRow("a blank then 7 reads as 7") << " 7" << 7.0;
    QTest::newRow("tabs and line feeds are dropped") << "\t4\n2\t" << 42.0;
    // Blanks go before anything is read, which leaves "12.5e1", that is 125.
    QTest::newRow("blanks inside the fraction and exponent") << "1 2 . 5 e 1" << 125.0;
    // Only the space, the tab and the line feed are dropped. The carriage return stays in front of
    // the digit, so the text does not begin with a number.
    QTest::newRow("carriage return is not a blank") << "\r7" << 0.0;
    QTest::newRow("no-break space is not a blank") << QStringLiteral("\u00a07") << 0.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("minus sign") << "-7" << -7.0;
    QTest::newRow("two signs are no number") << "--7" << 0.0;
    QTest::newRow("sign then point then digit") << "-.5" << -0.5;
    QTest::newRow("digits then point") << "5." << 5.0;
    QTest::newRow("point then digits") << ".5" << 0.5;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("exponent without mantissa") << "e5" << 0.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("second point ends the number") << "1.5.5" << 1.5;
    QTest::newRow("two points in a row") << "5..5" << 5.0;
    QTest::newRow("exponent") << "5e2" << 500.0;
    QTest::newRow("capital exponent") << "5E2" << 500.0;
    QTest::newRow("exponent with plus") << "5e+2" << 500.0;
    QTest::newRow("negative exponent") << "5e-2" << 0.05;
    QTest::newRow("exponent after a trailing point") << "5.e1" << 50.0;
    // An exponent counts only with at least one digit; otherwise the "e" is ordinary text after
    // the number, and the 5 stands.
    QTest::newRow("e without digits is not part of the number") << "5e" << 5.0;
    QTest::newRow("e and sign without digits") << "5e-x" << 5.0;
    // The number ends at the "x", leaving the 0. The C library's strtod() would take the whole
    // text as 26, and it accepts the words in the next two rows as well.
    QTest::newRow("hexadecimal is not read") << "0x1A" << 0.0;
    QTest::newRow("inf is not read") << "inf" << 0.0;
    QTest::newRow("nan is not read") << "nan" << 0.0;
    QTest::newRow("Arabic-Indic digit is not a digit") << QStringLiteral("\u0663") << 0.0;
    QTest::newRow("fullwidth digit is not a digit") << QStringLiteral("\uff15") << 0.0;
    QTest::newRow("Cyrillic text after the number") << QStringLiteral("42 попытки") << 42.0;
    QTest::newRow("100.5 is read whole") << "100.5" << 100.5;
    QTest::newRow("0.1 is correctly rounded") << "0.1" << 0.1;
    // This is 2^53 + 1, halfway between the neighbouring doubles ending in 992 and 994; the tie
    // goes to the one whose last bit is even.
    QTest::newRow("halfway case rounds to even") << "9007199254740993" << 9007199254740992.0;
    QTest::newRow("overflow gives infinity") << "1e999" << inf;
    QTest::newRow("negative overflow gives minus infinity") << "-1e999" << -inf;
    // The largest double is about 1.797e308, so this value is out of range although its exponent
    // alone is not.
    QTest::newRow("just above the largest double") << "1.8e308" << inf;
    QTest::newRow("underflow gives 0") << "1e-999" << 0.0;
    // The smallest subnormal is about 4.94e-324, and 5e-324 is its short spelling. It must not be
    // flushed to 0 like the row above.
    QTest::newRow("smallest subnormal survives") << "5e-324" << 5e-324;
    // A zero stays zero whatever its exponent, so the size of the exponent alone must not decide
    // for infinity.
    QTest::newRow("zero with a huge exponent") << "0e999999999999999999999" << 0.0;
    // The exponent has more digits than a 64-bit integer can hold. Its sign must still decide the
    // result: infinity here, 0 in the next row.
    QTest::newRow("exponent beyond any integer type") << "1e99999999999999999999999" << inf;
    QTest::newRow("negative exponent beyond any integer type") << "1e-99999999999999999999999" << 0.0;
}

void TestConversions::leadingNumberReadsTypedGuesses()
{
    QFETCH(QString, typed);
    QFETCH(double, expected);
    const double value = leadingNumber(typed);
    QCOMPARE(value, expected);
    // The sign is compared apart from the value, but only for results other than zero: -0.0 and
    // 0.0 count as the same.
    QCOMPARE(std::signbit(value) && value != 0, std::signbit(expected) && expected != 0);
}

void TestConversions::leadingNumberCopesWithHugeInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected");
    // 1 << 20 is 1,048,576 characters.
    constexpr int megabyte = 1 << 20;

    QTest::newRow("a megabyte of digits overflows") << QString(megabyte, u'9') << std::numeric_limits<double>::infinity();
    QTest::newRow("a megabyte of leading zeros") << QString(megabyte, u'0') + u'5' << 5.0;
    QTest::newRow("a megabyte of letters") << QString(megabyte, u'x') << 0.0;
    QTest::newRow("a megabyte of blanks inside the number") << u'7' + QString(megabyte, u' ') + u'5' << 75.0;
    // The mantissa is 1,048,576 zeros and a 1 after the point, that is 10 to the power -1048577,
    // and the exponent of 1048577 brings it back to 1. Judged separately, the mantissa would
    // underflow and the exponent would overflow.
    QTest::newRow("tiny mantissa scaled back by its exponent")
        << QStringLiteral("0.") + QString(megabyte, u'0') + QStringLiteral("1e") + QString::number(megabyte + 1) << 1.0;
    QTest::newRow("a megabyte of fraction digits") << QStringLiteral("12.") + QString(megabyte, u'5') << 12.555555555555555;
}

void TestConversions::leadingNumberCopesWithHugeInput()
{
    QFETCH(QString, typed);
    QFETCH(double, expected);
    QCOMPARE(leadingNumber(typed), expected);
}

void TestConversions::leadingNumberIgnoresTheLocale()
{
    // Russian writes a decimal comma, so a reading that followed the default locale would take
    // "50,5" as 50.5 and stop at the point in "50.5".
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(leadingNumber(u"50.5"), 50.5);
    QCOMPARE(leadingNumber(u"50,5"), 50.0);
}

void TestConversions::numberToText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale c = QLocale::c();

    QTest::newRow("zero") << russian << 0.0 << "0";
    QTest::newRow("minus zero shows as 0") << russian << -0.0 << "0";
    QTest::newRow("seven") << russian << 7.0 << "7";
    // Russian formatting would normally set the thousands apart, so the separator has to be
    // switched off.
    QTest::newRow("a million has no group separator") << russian << 1e6 << "1000000";
    QTest::newRow("negative whole") << russian << -3.0 << "-3";
    QTest::newRow("large whole has no exponent") << russian << 1e21 << "1000000000000000000000";
    QTest::newRow("50,5 in Russian") << russian << 50.5 << "50,5";
    QTest::newRow("50.5 in C") << c << 50.5 << "50.5";
    // The fewest digits that still read back as the same double: 17 digits would show
    // 0,10000000000000001.
    QTest::newRow("0,1 is shortest") << russian << 0.1 << "0,1";
    QTest::newRow("a third in full") << russian << 1.0 / 3 << "0,3333333333333333";
    QTest::newRow("large with fraction") << russian << 123456789.5 << "123456789,5";
    QTest::newRow("tiny value") << c << 1e-5 << "1e-05";
}

void TestConversions::numberToText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QLocale::setDefault(locale);
    // The leading :: is needed because this test function has the same name and hides the free
    // function within the class.
    QCOMPARE(::numberToText(value), expected);
}

void TestConversions::textReadsBackWhatNumberToTextWrote_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);

    // Four locales by eleven values make 44 rows, with decimal commas and points, whole numbers,
    // fractions and values small enough to be written with an exponent.
    for (const QLocale &locale : {russian, english, german, QLocale::c()}) {
        for (const double value : {0.0, 1.0, 42.0, -3.0, 50.5, 0.1, 1.0 / 3, 1e-5, -2.75e-10, 1e21, 123456789.5}) {
            // QByteArray::number() ignores the locale, and 17 digits keep any two different
            // doubles apart, so every row gets a name of its own.
            const QByteArray name = locale.name().toLatin1() + ' ' + QByteArray::number(value, 'g', 17);
            QTest::newRow(name.constData()) << locale << value;
        }
    }
}

void TestConversions::textReadsBackWhatNumberToTextWrote()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    // Set once for both directions: text written with a comma can only be read back under a locale
    // that uses one.
    QLocale::setDefault(locale);
    QCOMPARE(textToNumber(::numberToText(value)), value);
}

void TestConversions::textToNumberOfForeignText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty counts as 0") << "" << 0.0;
    QTest::newRow("design text of a time field") << "hour" << 0.0;
    // Unlike leadingNumber(), which would read 12 here, textToNumber() accepts no rest after the
    // number.
    QTest::newRow("trailing garbage") << "12x" << 0.0;
    QTest::newRow("Cyrillic text") << QStringLiteral("пять") << 0.0;
    QTest::newRow("win count") << "12" << 12.0;
}

void TestConversions::textToNumberOfForeignText()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(textToNumber(text), expected);
}

// Runs without an application object, as nothing here needs a window or an event loop.
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
