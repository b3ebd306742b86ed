# Settings of the build: every address and identifier that the application treats as
# configuration. The defaults point at the stand-in service on loopback, so that a
# fresh build works with no network at all. Tests override them at run time through
# the platform's application object.
set(TOVO_STANDIN_PORT "8642" CACHE STRING "Port of the stand-in service the defaults point at")
set(TOVO_FORECAST_SITE "http://127.0.0.1:${TOVO_STANDIN_PORT}" CACHE STRING "Forecast service web site (scheme and host, no trailing slash)")
set(TOVO_FORECAST_SITE_NAME "tovo stand-in" CACHE STRING "Site name shown in the footer credit")
set(TOVO_FORECAST_OPERATORS "the tovo stand-in service (made-up forecasts)" CACHE STRING "Operators credited in the footer")
set(TOVO_FORECAST_API_HOST "http://127.0.0.1:${TOVO_STANDIN_PORT}" CACHE STRING "Forecast service interface host")
set(TOVO_GEOCODING_SERVICE "http://127.0.0.1:${TOVO_STANDIN_PORT}" CACHE STRING "Geocoding service (scheme and host)")
set(TOVO_MAKER_SITE "http://127.0.0.1:${TOVO_STANDIN_PORT}/maker" CACHE STRING "The maker's web site")
set(TOVO_AD_APP_ID "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9" CACHE STRING "Start-only ad client application identifier")
set(TOVO_AD_PUBLISHER_ID "a1b2c3d4e5f6a7b" CACHE STRING "Banner ad publisher identifier")
set(TOVO_AD_BANNER_SERVER "http://127.0.0.1:${TOVO_STANDIN_PORT}/ads/banner" CACHE STRING "Banner ad network: where the banner client asks for ads")
set(TOVO_AD_START_SERVER "http://127.0.0.1:${TOVO_STANDIN_PORT}/ads/start" CACHE STRING "Start-only ad network: where the start request goes")
set(TOVO_AD_TEST_DEVICE "0123456789abcdef0123456789abcdef01234567" CACHE STRING "Test device identifier sent with ad requests")

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
