"""Measurements as they are taken, and their medians and spreads.

Every figure is kept with all its samples; the report shows the median and the range
(min–max), and ratios are taken between medians of the same run.
"""

import statistics


class Results:
    def __init__(self):
        self._rows = {}  # (metric, subject, file) -> {"unit": ..., "values": [...]}
        self.notes = []

    def add(self, metric, subject, value, unit, file=""):
        if value is None:
            return
        row = self._rows.setdefault((metric, subject, file), {"unit": unit, "values": []})
        row["values"].append(value)

    def note(self, text):
        self.notes.append(text)
        print("note:", text, flush=True)

    def values(self, metric, subject, file=""):
        row = self._rows.get((metric, subject, file))
        return row["values"] if row else []

    def median(self, metric, subject, file=""):
        values = self.values(metric, subject, file)
        return statistics.median(values) if values else None

    def rows(self):
        for (metric, subject, file), row in self._rows.items():
            values = row["values"]
            yield {"metric": metric, "subject": subject, "file": file, "unit": row["unit"],
                   "n": len(values), "median": statistics.median(values),
                   "min": min(values), "max": max(values), "values": values}

    def subjects(self, metric, file=""):
        return [s for (m, s, f) in self._rows if m == metric and f == file]
