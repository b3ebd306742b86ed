// One place in Norway from the built-in list "noreg": names, type, municipality, position
// and the three forms of its forecast address; every field may be absent until it is set.
#pragma once

#include <utility>

#include "platform/Object.h"
#include "platform/Text.h"

// Holds a record as optional texts with no parsing or checking, so lat and lon stay as they stood
// in the file. The loader fills it through a table of pointers to the setters, so each setter has
// to keep taking one Text and returning nothing.
class PlaceNO : public platform::Object {
  public:
    const platform::Text& kommunenr() const { return kommunenr_; }
    void setKommunenr(platform::Text t) { kommunenr_ = std::move(t); }
    // The one name by which this class is sorted and searched. The list order and the search keys
    // are derived from it when the list is loaded, so changing it afterwards leaves both out of
    // step.
    const platform::Text& stedsnavnEN() const { return stedsnavnEN_; }
    void setStedsnavnEN(platform::Text t) { stedsnavnEN_ = std::move(t); }
    const platform::Text& pri() const { return pri_; }
    void setPri(platform::Text t) { pri_ = std::move(t); }
    const platform::Text& stedstypeNN() const { return stedstypeNN_; }
    void setStedstypeNN(platform::Text t) { stedstypeNN_ = std::move(t); }
    const platform::Text& stedstypeBM() const { return stedstypeBM_; }
    void setStedstypeBM(platform::Text t) { stedstypeBM_ = std::move(t); }
    const platform::Text& stedstypeEN() const { return stedstypeEN_; }
    void setStedstypeEN(platform::Text t) { stedstypeEN_ = std::move(t); }
    const platform::Text& kommune() const { return kommune_; }
    void setKommune(platform::Text t) { kommune_ = std::move(t); }
    // Shown in the second line of a search result, and taken as the current county when the place
    // is chosen.
    const platform::Text& fylke() const { return fylke_; }
    void setFylke(platform::Text t) { fylke_ = std::move(t); }
    const platform::Text& lat() const { return lat_; }
    void setLat(platform::Text t) { lat_ = std::move(t); }
    const platform::Text& lon() const { return lon_; }
    void setLon(platform::Text t) { lon_ = std::move(t); }
    const platform::Text& moh() const { return moh_; }
    void setMoh(platform::Text t) { moh_ = std::move(t); }
    const platform::Text& nnXML() const { return nnXML_; }
    void setNnXML(platform::Text t) { nnXML_ = std::move(t); }
    const platform::Text& bmXML() const { return bmXML_; }
    void setBmXML(platform::Text t) { bmXML_ = std::move(t); }
    // Becomes currentXMLString when the place is chosen, just before the forecast is requested,
    // and is copied into the new recent entry.
    const platform::Text& enXML() const { return enXML_; }
    void setEnXML(platform::Text t) { enXML_ = std::move(t); }

  private:
    platform::Text kommunenr_;
    platform::Text stedsnavnEN_;
    platform::Text pri_;
    platform::Text stedstypeNN_;
    platform::Text stedstypeBM_;
    platform::Text stedstypeEN_;
    platform::Text kommune_;
    platform::Text fylke_;
    platform::Text lat_;
    platform::Text lon_;
    platform::Text moh_;
    platform::Text nnXML_;
    platform::Text bmXML_;
    platform::Text enXML_;
};
