/*
 * Converts between moments in seconds since 1970 and calendar dates, going through Qt's date types
 * in the system time zone. Qt counts in milliseconds, hence the factor of 1000 in each direction.
 */
#include "platform/Date.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace platform {

Date Date::now() {
    return {static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0};
}

DateFormatter::DateFormatter(std::string localeIdentifier, std::string pattern)
    : locale_(std::move(localeIdentifier)), pattern_(std::move(pattern)) {}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
    // Year, month and day as numbers separated by "-"; nothing before or after.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    // The length is passed along because a string_view need not end in a null character.
    const auto m = re.match(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks digits only: "2023-02-30" matches it and is turned away here.
    if (!d.isValid()) return std::nullopt;
    // Gives the first moment of the day, which is later than 00:00 where a clock change skips
    // midnight.
    const QDateTime midnight = d.startOfDay(QTimeZone::systemTimeZone());
    return Date{static_cast<double>(midnight.toMSecsSinceEpoch()) / 1000.0};
}

std::string DateFormatter::stringFromDate(const Date& date) const {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(date.secondsSince1970 * 1000.0), QTimeZone::systemTimeZone());
    return t.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

DateComponents calendarComponents(const Date& date) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(date.secondsSince1970 * 1000.0), QTimeZone::systemTimeZone());
    const QDate d = t.date();
    // Qt numbers Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return {d.dayOfWeek() % 7 + 1, d.month(), d.day()};
}

}  // namespace platform
