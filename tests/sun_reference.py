#!/usr/bin/python3
"""Prints the reference tables of SunPositionTest.cpp, from pyephem 4.1
(Debian python3-ephem), as C++ rows.

    /usr/bin/python3 tests/sun_reference.py

Subsolar point: pyephem's apparent geocentric right ascension and
declination of the Sun (g_ra, g_dec) and its apparent sidereal time at
Greenwich. Sun times: an observer at sea level with no refraction
(pressure 0), the Sun's centre on the horizon at -0.833, -6, -12 and -18
degrees; '-' when an event does not come within 24 hours.
"""

import calendar
import math

import ephem

SUBSOLAR_INSTANTS = [
    "1990/01/01 00:00:00", "1993/03/20 15:00:00", "1996/06/21 08:30:00",
    "1999/08/11 11:03:00", "2002/09/23 04:55:00", "2005/12/22 18:35:00",
    "2008/02/29 23:59:59", "2011/05/05 06:00:00", "2014/07/04 12:00:00",
    "2017/10/31 21:15:30", "2020/03/20 03:50:00", "2026/12/21 12:00:00",
    "2031/06/21 00:00:00", "2038/01/19 03:14:07", "2045/09/09 09:09:09",
    "2052/11/11 11:11:00", "2060/04/01 16:20:00", "2071/07/15 22:45:00",
    "2083/02/02 02:02:02", "2090/12/31 23:00:00",
]

# name, latitude, longitude, start (UTC)
SUN_TIME_PLACES = [
    ("Greenwich", 51.4769, 0.0, "2026/12/21 00:00:00"),
    ("Boston", 42.36, -71.06, "2026/03/20 12:00:00"),
    ("Quito", -0.22, -78.51, "2026/06/21 00:00:00"),
    ("Sydney", -33.87, 151.21, "2026/12/16 22:50:00"),
    ("Tokyo", 35.68, 139.77, "2027/09/23 06:00:00"),
    ("Cape Town", -33.92, 18.42, "2026/07/01 00:00:00"),
    ("Honolulu", 21.31, -157.86, "2026/01/10 18:30:00"),
    ("Reykjavik", 64.15, -21.94, "2026/06/10 12:00:00"),
    ("Tromso winter", 69.65, 18.96, "2026/12/21 06:00:00"),
    ("Tromso summer", 69.65, 18.96, "2026/06/21 06:00:00"),
]


def unix(date):
    return calendar.timegm(ephem.Date(date).datetime().timetuple()) + \
        ephem.Date(date).datetime().microsecond / 1e6


def subsolar(date):
    sun = ephem.Sun()
    sun.compute(date)
    greenwich = ephem.Observer()
    greenwich.lat, greenwich.lon, greenwich.date = "0", "0", date
    lon = math.degrees(sun.g_ra - greenwich.sidereal_time())
    lon = (lon + 180) % 360 - 180
    return math.degrees(sun.g_dec), lon


def event(place, start, horizon, rising):
    observer = ephem.Observer()
    observer.lat, observer.lon = str(place[1]), str(place[2])
    observer.elevation, observer.pressure = 0, 0
    observer.date = start
    observer.horizon = horizon
    find = observer.next_rising if rising else observer.next_setting
    try:
        when = find(ephem.Sun(), use_center=True)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return None
    if when - ephem.Date(start) > 1:
        return None
    return unix(when)


def main():
    print("// instant (POSIX seconds), subsolar latitude, longitude")
    for date in SUBSOLAR_INSTANTS:
        lat, lon = subsolar(date)
        print(f"    {{{unix(date):.0f}, {lat:.5f}, {lon:.5f}}},  // {date}")
    print("// place, start; sunrise, sunset, civil, nautical, astronomical dawn and dusk")
    horizons = [math.radians(h) for h in (-0.833, -6, -12, -18)]
    for place in SUN_TIME_PLACES:
        times = []
        for horizon in horizons:
            for rising in (True, False):
                t = event(place, place[3], horizon, rising)
                times.append("kNone" if t is None else f"{t:.0f}")
        print(f"    {{\"{place[0]}\", {{{place[1]}, {place[2]}}}, {unix(place[3]):.0f},")
        print(f"     {{{', '.join(times)}}}}},")


main()
