/*
 * Each setter takes its text by value and moves it into its field, so a caller's temporary is
 * handed over without another string copy, while a named text is copied at the call and stays
 * unchanged. Passing an absent text clears the field.
 */
#include "places/PlaceNO.h"

#include <utility>

void PlaceNO::setKommunenr(platform::Text value) {
    kommunenr_ = std::move(value);
}
// Receives column 1 of a noreg record from appendRecords; an empty piece arrives as an empty text,
// not as an absent one.
void PlaceNO::setStedsnavnEN(platform::Text value) {
    stedsnavnEN_ = std::move(value);
}
void PlaceNO::setPri(platform::Text value) {
    pri_ = std::move(value);
}
void PlaceNO::setStedstypeNN(platform::Text value) {
    stedstypeNN_ = std::move(value);
}
void PlaceNO::setStedstypeBM(platform::Text value) {
    stedstypeBM_ = std::move(value);
}
void PlaceNO::setStedstypeEN(platform::Text value) {
    stedstypeEN_ = std::move(value);
}
void PlaceNO::setKommune(platform::Text value) {
    kommune_ = std::move(value);
}
void PlaceNO::setFylke(platform::Text value) {
    fylke_ = std::move(value);
}
void PlaceNO::setLat(platform::Text value) {
    lat_ = std::move(value);
}
void PlaceNO::setLon(platform::Text value) {
    lon_ = std::move(value);
}
void PlaceNO::setMoh(platform::Text value) {
    moh_ = std::move(value);
}
void PlaceNO::setNnXML(platform::Text value) {
    nnXML_ = std::move(value);
}
void PlaceNO::setBmXML(platform::Text value) {
    bmXML_ = std::move(value);
}
void PlaceNO::setEnXML(platform::Text value) {
    enXML_ = std::move(value);
}
