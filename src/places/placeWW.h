// One place abroad from the built-in list "verda": names and country in the three languages,
// type, position and forecast addresses; every field may be absent until it is set.
#pragma once

#include <utility>

#include "platform/Object.h"
#include "platform/Text.h"

// A plain holder with no constructor of its own: the members start as default texts and change
// only through the setters. No field is tied to another, so a name set in one language leaves the
// other two as they were, and readers have to cope with a partly filled record.
class placeWW : public platform::Object {
  public:
    // Like the other getters, this returns a reference into the object. A later set call changes
    // what the reference reads, and it dangles once the object is gone, so copy the text to keep
    // it longer.
    const platform::Text& landskode() const { return landskode_; }
    void setLandskode(platform::Text t) { landskode_ = std::move(t); }
    const platform::Text& stedsnavnNN() const { return stedsnavnNN_; }
    void setStedsnavnNN(platform::Text t) { stedsnavnNN_ = std::move(t); }
    const platform::Text& stedsnavnBM() const { return stedsnavnBM_; }
    void setStedsnavnBM(platform::Text t) { stedsnavnBM_ = std::move(t); }
    const platform::Text& stedsnavnEN() const { return stedsnavnEN_; }
    void setStedsnavnEN(platform::Text t) { stedsnavnEN_ = std::move(t); }
    const platform::Text& geonamesid() const { return geonamesid_; }
    void setGeonamesid(platform::Text t) { geonamesid_ = std::move(t); }
    const platform::Text& stedstypeNN() const { return stedstypeNN_; }
    void setStedstypeNN(platform::Text t) { stedstypeNN_ = std::move(t); }
    const platform::Text& stedstypeBM() const { return stedstypeBM_; }
    void setStedstypeBM(platform::Text t) { stedstypeBM_ = std::move(t); }
    const platform::Text& stedstypeEN() const { return stedstypeEN_; }
    void setStedstypeEN(platform::Text t) { stedstypeEN_ = std::move(t); }
    const platform::Text& landsnavnNN() const { return landsnavnNN_; }
    void setLandsnavnNN(platform::Text t) { landsnavnNN_ = std::move(t); }
    const platform::Text& landsnavnBM() const { return landsnavnBM_; }
    void setLandsnavnBM(platform::Text t) { landsnavnBM_ = std::move(t); }
    const platform::Text& landsnavnEN() const { return landsnavnEN_; }
    void setLandsnavnEN(platform::Text t) { landsnavnEN_ = std::move(t); }
    // The position stays text: neither syntax nor range is checked here, and code that calculates
    // with it has to convert it and handle an absent value.
    const platform::Text& lat() const { return lat_; }
    void setLat(platform::Text t) { lat_ = std::move(t); }
    const platform::Text& lon() const { return lon_; }
    void setLon(platform::Text t) { lon_ = std::move(t); }
    const platform::Text& moh() const { return moh_; }
    void setMoh(platform::Text t) { moh_ = std::move(t); }
    // The three addresses are independent, with no fallback between them: if only nnXML is set,
    // enXML still reads as absent.
    const platform::Text& nnXML() const { return nnXML_; }
    void setNnXML(platform::Text t) { nnXML_ = std::move(t); }
    const platform::Text& bmXML() const { return bmXML_; }
    void setBmXML(platform::Text t) { bmXML_ = std::move(t); }
    const platform::Text& enXML() const { return enXML_; }
    void setEnXML(platform::Text t) { enXML_ = std::move(t); }

  private:
    platform::Text landskode_;
    platform::Text stedsnavnNN_;
    platform::Text stedsnavnBM_;
    platform::Text stedsnavnEN_;
    platform::Text geonamesid_;
    platform::Text stedstypeNN_;
    platform::Text stedstypeBM_;
    platform::Text stedstypeEN_;
    platform::Text landsnavnNN_;
    platform::Text landsnavnBM_;
    platform::Text landsnavnEN_;
    platform::Text lat_;
    platform::Text lon_;
    platform::Text moh_;
    platform::Text nnXML_;
    platform::Text bmXML_;
    platform::Text enXML_;
};
