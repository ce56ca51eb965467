#!/usr/bin/env python3
"""The model's JSON Schema against the documents travi reads: every engine
example and every line of the sweep is valid, and documents travi refuses
for their shape are invalid. Usage: schema_check.py SOURCE_DIR"""
import json
import pathlib
import sys

import jsonschema

top = pathlib.Path(sys.argv[1])
schema = json.loads((top / "man/travi-model.schema.json").read_text())
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

documents = [json.loads(p.read_text()) for p in sorted((top / "examples/engine").glob("*.json"))]
documents += [json.loads(line) for line in (top / "examples/engine/sweep.jsonl").read_text().splitlines()]
failures = 0
for doc in documents:
    for error in validator.iter_errors(doc):
        print(f"valid model refused: {doc.get('title')}: {error.message}")
        failures += 1

beam = {"spans": [{"length": 2, "EI": 1}], "supports": ["pin", "pin"]}
refused = [
    {"supports": ["pin", "pin"]},
    {**beam, "spans": [{"length": 2}]},
    {**beam, "spans": [{"length": 2, "EI": 1, "E": 1, "I": 1}]},
    {**beam, "spans": [{"length": 2, "EI": 1, "lenght": 2}]},
    {**beam, "spans": [{"length": 0, "EI": 1}]},
    {**beam, "supports": ["pin", "hinge"]},
    {**beam, "supports": ["pin", {}]},
    {**beam, "loads": [{"type": "uniform", "span": 1, "w": 1}]},
    {**beam, "loads": [{"type": "udl", "span": 1, "w": 1, "at": 1}]},
    {**beam, "loads": [{"type": "point", "span": 1, "P": 1}]},
    {**beam, "loads": [{"type": "point", "span": 1, "at": 1, "node": 1, "P": 1}]},
    {**beam, "loads": [{"type": "settlement", "node": 1}]},
    {**beam, "points_per_span": 2.5},
    {**beam, "load": []},
    {**beam, "cases": {"Q": {"loads": [], "pattern": "node"}}},
    {**beam, "cases": {"Q": {"load": []}}},
    {**beam, "cases": {"G": {}}, "combinations": [{"factors": {"G": 1}}]},
    {**beam, "cases": {"G": {}}, "combinations": [{"name": "A", "factors": {"G": "1"}}]},
    {**beam, "cases": {"G": {}}, "combinations": [{"name": "A", "factors": {"G": [1, 2, 3]}}]},
]
for doc in refused:
    if validator.is_valid(doc):
        print(f"unsound model accepted: {json.dumps(doc)}")
        failures += 1

print(f"{len(documents)} valid, {len(refused)} refused, {failures} failures")
sys.exit(1 if failures else 0)
