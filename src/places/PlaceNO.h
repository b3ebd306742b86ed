// One place in Norway from the built-in list "noreg": names, type, municipality, position
// and the three forms of its forecast address; every field may be absent until it is set.
#pragma once

#include "platform/Object.h"
#include "platform/Text.h"

class PlaceNO : public platform::Object {
  public:
    const platform::Text& kommunenr() const { return kommunenr_; }
    const platform::Text& stedsnavnEN() const { return stedsnavnEN_; }
    const platform::Text& pri() const { return pri_; }
    const platform::Text& stedstypeNN() const { return stedstypeNN_; }
    const platform::Text& stedstypeBM() const { return stedstypeBM_; }
    const platform::Text& stedstypeEN() const { return stedstypeEN_; }
    const platform::Text& kommune() const { return kommune_; }
    const platform::Text& fylke() const { return fylke_; }
    const platform::Text& lat() const { return lat_; }
    const platform::Text& lon() const { return lon_; }
    const platform::Text& moh() const { return moh_; }
    const platform::Text& nnXML() const { return nnXML_; }
    const platform::Text& bmXML() const { return bmXML_; }
    const platform::Text& enXML() const { return enXML_; }

    void setKommunenr(platform::Text value);
    void setStedsnavnEN(platform::Text value);
    void setPri(platform::Text value);
    void setStedstypeNN(platform::Text value);
    void setStedstypeBM(platform::Text value);
    void setStedstypeEN(platform::Text value);
    void setKommune(platform::Text value);
    void setFylke(platform::Text value);
    void setLat(platform::Text value);
    void setLon(platform::Text value);
    void setMoh(platform::Text value);
    void setNnXML(platform::Text value);
    void setBmXML(platform::Text value);
    void setEnXML(platform::Text value);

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
