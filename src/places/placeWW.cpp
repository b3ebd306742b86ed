/*
 * Fills a place record one text at a time. Each setter takes its text by value and moves it into
 * the matching member, so the caller's own variable stays as it was unless the caller moves it in.
 * Nothing is checked, converted or derived on the way, and no setter touches another field. Calls
 * may therefore come in any order, and a second call for the same field replaces the first text.
 */
#include "places/placeWW.h"

#include <utility>

void placeWW::setLandskode(platform::Text value) {
    landskode_ = std::move(value);
}
void placeWW::setStedsnavnNN(platform::Text value) {
    stedsnavnNN_ = std::move(value);
}
void placeWW::setStedsnavnBM(platform::Text value) {
    stedsnavnBM_ = std::move(value);
}
void placeWW::setStedsnavnEN(platform::Text value) {
    stedsnavnEN_ = std::move(value);
}
void placeWW::setGeonamesid(platform::Text value) {
    geonamesid_ = std::move(value);
}
void placeWW::setStedstypeNN(platform::Text value) {
    stedstypeNN_ = std::move(value);
}
void placeWW::setStedstypeBM(platform::Text value) {
    stedstypeBM_ = std::move(value);
}
void placeWW::setStedstypeEN(platform::Text value) {
    stedstypeEN_ = std::move(value);
}
void placeWW::setLandsnavnNN(platform::Text value) {
    landsnavnNN_ = std::move(value);
}
void placeWW::setLandsnavnBM(platform::Text value) {
    landsnavnBM_ = std::move(value);
}
void placeWW::setLandsnavnEN(platform::Text value) {
    landsnavnEN_ = std::move(value);
}
void placeWW::setLat(platform::Text value) {
    lat_ = std::move(value);
}
void placeWW::setLon(platform::Text value) {
    lon_ = std::move(value);
}
void placeWW::setMoh(platform::Text value) {
    moh_ = std::move(value);
}
void placeWW::setNnXML(platform::Text value) {
    nnXML_ = std::move(value);
}
void placeWW::setBmXML(platform::Text value) {
    bmXML_ = std::move(value);
}
void placeWW::setEnXML(platform::Text value) {
    enXML_ = std::move(value);
}
