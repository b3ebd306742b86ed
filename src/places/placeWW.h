// One place abroad from the built-in list "verda": names and country in the three languages,
// type, position and forecast addresses; every field may be absent until it is set.
#pragma once

#include "platform/Object.h"
#include "platform/Text.h"

class placeWW : public platform::Object {
  public:
    const platform::Text& landskode() const { return landskode_; }
    const platform::Text& stedsnavnNN() const { return stedsnavnNN_; }
    const platform::Text& stedsnavnBM() const { return stedsnavnBM_; }
    const platform::Text& stedsnavnEN() const { return stedsnavnEN_; }
    const platform::Text& geonamesid() const { return geonamesid_; }
    const platform::Text& stedstypeNN() const { return stedstypeNN_; }
    const platform::Text& stedstypeBM() const { return stedstypeBM_; }
    const platform::Text& stedstypeEN() const { return stedstypeEN_; }
    const platform::Text& landsnavnNN() const { return landsnavnNN_; }
    const platform::Text& landsnavnBM() const { return landsnavnBM_; }
    const platform::Text& landsnavnEN() const { return landsnavnEN_; }
    const platform::Text& lat() const { return lat_; }
    const platform::Text& lon() const { return lon_; }
    const platform::Text& moh() const { return moh_; }
    const platform::Text& nnXML() const { return nnXML_; }
    const platform::Text& bmXML() const { return bmXML_; }
    const platform::Text& enXML() const { return enXML_; }

    void setLandskode(platform::Text value);
    void setStedsnavnNN(platform::Text value);
    void setStedsnavnBM(platform::Text value);
    void setStedsnavnEN(platform::Text value);
    void setGeonamesid(platform::Text value);
    void setStedstypeNN(platform::Text value);
    void setStedstypeBM(platform::Text value);
    void setStedstypeEN(platform::Text value);
    void setLandsnavnNN(platform::Text value);
    void setLandsnavnBM(platform::Text value);
    void setLandsnavnEN(platform::Text value);
    void setLat(platform::Text value);
    void setLon(platform::Text value);
    void setMoh(platform::Text value);
    void setNnXML(platform::Text value);
    void setBmXML(platform::Text value);
    void setEnXML(platform::Text value);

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
