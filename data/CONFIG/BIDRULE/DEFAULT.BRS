# Zentor Bridge default bidding systems:
